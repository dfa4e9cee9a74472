#pragma once

#include "net/HttpTransfer.h"

#include <QMap>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace almanova {

// The GET itself, in the program's module: HTTP/1.1 over a QTcpSocket or QSslSocket, every bound of
// THttpLimits held. See THttpGet for what it promises.
class TSocketGet : public QObject, public THttpTransfer {
public:
    TSocketGet(QUrl url, THttpFields headers, THttpLimits limits, THttpDone done);
    ~TSocketGet() override;

    // Null, with refusal set, when the request cannot start.
    static std::unique_ptr<THttpTransfer> Start(const QUrl& url, const THttpFields& headers, const THttpLimits& limits,
                                                THttpDone done, THttpRefusal& refusal);

private:
    enum class TStage { Head, Body, UntilClose, ChunkSize, ChunkData, ChunkEnd, Trailer };

    void Connect();
    void SendRequest();
    void ReadArrived();
    void ConnectionEnded();
    void Take(QByteArrayView data);
    bool TakeHead(QByteArrayView& data);
    bool StartBody();
    bool Redirect();
    // One line of a chunked body's framing, without its line break; false while it is incomplete.
    bool TakeLine(QByteArrayView& data, QByteArray& line);
    void Complete();
    void Fail(THttpError error);
    void Finish();
    void DropSocket();

    QUrl FUrl;
    const QUrl FOrigin;
    THttpFields FRequestHeaders;
    THttpLimits FLimits;
    THttpDone FDone;
    QTimer FDeadline;
    QTcpSocket* FSocket = nullptr;
    bool FRunning = false;
    int FRedirects = 0;
    QMap<QByteArray, QByteArray> FCookies;

    // The reply being read.
    TStage FStage = TStage::Head;
    QByteArray FHead;
    QByteArray FBody;
    qint64 FLeft = 0; // bytes of the body or of the current chunk still to come
    qsizetype FExtraHeadBytes = 0; // interim replies' heads and the chunked trailer
    THttpResult FResult;
};

} // namespace almanova

// The module's entry for the network code (see HttpModuleEntry).
extern "C" Q_DECL_EXPORT const almanova::THttpModule* almanova_http_module();
