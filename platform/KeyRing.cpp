/*
 * Runs each keyring request as a QtKeychain job that reports back through its finished signal.
 * NewJob applies the settings reads and writes share; the two functions then connect the signal,
 * start the job and turn its error code into the caller's answer.
 */
#include "platform/KeyRing.h"

#include "core/Product.h"

#include <qt6keychain/keychain.h>

namespace almanova {
namespace {

const QString Service = QString::fromUtf16(product::Name);

// The job deletes itself once finished; done is dropped with context.
template <typename Job>
Job* NewJob(const QString& name)
{
    auto* job = new Job(Service);
    job->setKey(name);
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    return job;
}

} // namespace

void ReadSecret(const QString& name, QObject* context, std::function<void(const TKeyRingAnswer&)> done)
{
    auto* job = NewJob<QKeychain::ReadPasswordJob>(name);
    // Connected before start, so the result cannot be missed. The job may be used inside the
    // handler, since automatic deletion waits until finished has been delivered.
    QObject::connect(job, &QKeychain::Job::finished, context, [job, done = std::move(done)] {
        TKeyRingAnswer answer;
        if (job->error() == QKeychain::NoError) {
            answer.State = TKeyRingAnswer::TState::Found;
            answer.Secret = job->textData();
        } else if (job->error() == QKeychain::EntryNotFound) {
            // Kept apart from failure: the keyring did answer, and holds no such entry.
            answer.State = TKeyRingAnswer::TState::Missing;
        } else {
            // State keeps its default, Unreachable.
            answer.Problem = job->errorString();
        }
        done(answer);
    });
    job->start();
}

void WriteSecret(const QString& name, const QString& secret, QObject* context,
                 std::function<void(const QString&)> done)
{
    auto* job = NewJob<QKeychain::WritePasswordJob>(name);
    job->setTextData(secret);
    QObject::connect(job, &QKeychain::Job::finished, context, [job, done = std::move(done)] {
        done(job->error() == QKeychain::NoError ? QString() : job->errorString());
    });
    job->start();
}

} // namespace almanova
