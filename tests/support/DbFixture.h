#pragma once

#include "storage/Settings.h"
#include "storage/SqlLiteDB.h"
#include "tests/support/TempAppDir.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace almanova::test {

// The password a fresh program directory uses.
inline const QString TestPassword = settings::DefaultDatabasePassword.toString();

// A fresh, open calendar database in a private program directory.
class TDbFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Db.Open(Dir.File(QStringLiteral("myData.sdb")), TestPassword)); }

    // The first column of every row of a select.
    QStringList Column(const QString& sql, const QString& field)
    {
        std::unique_ptr<TSqlQuery> q;
        Db.GetSQL(q, sql);
        QStringList values;
        for (; !q->Eof(); q->Next())
            values.append(q->FieldByName(field));
        return values;
    }

    QString Log() const { return QString::fromUtf8(Dir.Read(QStringLiteral("Log.txt"))); }

    TTempAppDir Dir;
    TSqlLiteDB Db;
};

} // namespace almanova::test
