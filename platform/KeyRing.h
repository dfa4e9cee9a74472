#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace almanova {

// What the desktop keyring answered about one secret.
struct TKeyRingAnswer {
    enum class TState { Found, Missing, Unreachable };
    TState State = TState::Unreachable;
    QString Secret;  // when Found
    QString Problem; // when Unreachable: no session bus, no keyring service, a locked collection, a refusal
};

// The user's desktop keyring (the Secret Service), entries kept under the program's name. Never falls
// back to a plain file. Each call returns at once; done runs later on the calling thread, which must
// run an event loop (the main thread), and not at all once context is gone.
void ReadSecret(const QString& name, QObject* context, std::function<void(const TKeyRingAnswer&)> done);
// done gets an empty text once the secret is stored, else why it is not.
void WriteSecret(const QString& name, const QString& secret, QObject* context,
                 std::function<void(const QString&)> done);

} // namespace almanova
