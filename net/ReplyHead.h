#pragma once

#include "net/HttpCall.h"

#include <optional>

namespace almanova {

// Judges the head of a reply line by line, as the transfer hands the lines over, and keeps its
// fields. The transfer library parses the status line and frames the body; this refuses what it
// would let through and a later request could trip over: control bytes in a field (a bare CR would
// ride along into a Cookie line), and a framing that two readers could take differently.
class TReplyHead {
public:
    explicit TReplyHead(qsizetype maxBytes)
        : FMaxBytes(maxBytes)
    {
    }

    enum class TLine { More, HeadEnded, TooLarge, Malformed };

    // One line as received, line break included. Every line counts against the bound: interim
    // replies' heads, the final head and the chunked trailer together.
    TLine Take(QByteArrayView line);
    // The fields of the reply whose head ended last.
    const THttpFields& Fields() const { return FFields; }
    // Its status code, as the library has already checked it.
    int Status() const { return FStatus; }
    // Whether a body of that head is framed so that every reader agrees where it ends, and its
    // declared length when it gives one. Null when it is not.
    std::optional<std::optional<qint64>> Framing() const;

private:
    qsizetype FMaxBytes;
    qsizetype FBytes = 0;
    bool FInHead = false;
    int FStatus = 0;
    THttpFields FFields;
};

} // namespace almanova
