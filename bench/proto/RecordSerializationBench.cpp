// Serializes and parses Message records with our generated classes and with Google's generated
// C++ classes for the same schema (package VorlaneBenchRef), and prints records per second and the
// ratio of the times (below 1 when ours are faster).
//
// Usage: record_serialization_bench [records, default 1000000]

#include "SampleMessages.h"

#include "message.pb.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int PoolSize = 4096; // distinct records, used in turn
constexpr int Runs = 5; // the best run counts

// Copies field by field, with strings converted to UTF-8. A field that sampleMessages fills and
// this function leaves out would make the byte comparison in main fail.
VorlaneBenchRef::Message reference(const Proto::Message &m)
{
    VorlaneBenchRef::Message g;
    g.set_messageid(m.messageId());
    g.set_remotemessageid(m.remoteMessageId());
    g.set_replymessageid(m.replyMessageId());
    g.set_senderpkhash(m.senderPkHash().toStdString());
    g.set_receiverpkhash(m.receiverPkHash().toStdString());
    g.set_groupuuid(m.groupUuid().toStdString());
    g.set_time(m.time());
    g.set_edittime(m.editTime());
    g.set_status(m.status().toStdString());
    g.set_text(m.text().toStdString());
    g.set_incoming(m.incoming());
    g.set_expiration(m.expiration());
    g.set_messagetype(m.messageType().toStdString());
    g.set_attachmentid(m.attachmentId());
    g.set_systemtype(m.systemType());
    g.set_silent(m.silent());
    g.set_signaling(m.signaling());
    g.set_forwardoriginalfingerprint(m.forwardOriginalFingerprint().toStdString());
    g.set_forwardmessageid(m.forwardMessageId());
    g.set_forwardfingerprint(m.forwardFingerprint().toStdString());
    g.set_forwardoriginalchatuuid(m.forwardOriginalChatUuid().toStdString());
    g.set_forwardoriginaldate(m.forwardOriginalDate());
    g.set_forwardoriginalmessageid(m.forwardOriginalMessageId());
    g.set_attachmentfilename(m.attachmentFileName().toStdString());
    g.set_links(m.links().toStdString());
    return g;
}

// Records per second of the best of the runs; `body` handles record i and returns a checksum part.
double recordsPerSecond(int count, const std::function<size_t(int)> &body, size_t *checksum)
{
    double best = 0;
    for (int run = 0; run < Runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // Summing what the body returns gives its work a visible result, so the optimizer can't
        // drop it.
        size_t sum = 0;
        // Indexes wrap round the pool: i = 5000 handles record 904.
        for (int i = 0; i < count; ++i)
            sum += body(i % PoolSize);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // The highest rate belongs to the shortest run, the one least disturbed by other load: a
        // million records in 0.5 s count as 2 million per second.
        best = std::max(best, count / elapsed.count());
        *checksum += sum;
    }
    return best;
}

// Takes rates but prints a ratio of times, hence the swapped division: 4 M/s for ours against 2
// M/s gives 0.50x, half the time.
void report(const char *what, double ours, double google)
{
    std::printf(
        "%-12s ours %6.2f M records/s   Google %6.2f M records/s   time ours/Google %.2fx\n", what,
        ours / 1e6, google / 1e6, google / ours);
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const QList<Proto::Message> ours = sampleMessages(PoolSize, 7);
    std::vector<VorlaneBenchRef::Message> google;
    std::vector<QByteArray> ourBytes;
    std::vector<std::string> googleBytes;
    size_t totalBytes = 0;
    // Prepares both sides' inputs before any timing, so the parsing runs start from finished
    // bytes.
    for (const Proto::Message &message : ours) {
        google.push_back(reference(message));
        ourBytes.push_back(message.serialize());
        googleBytes.push_back(google.back().SerializeAsString());
        totalBytes += googleBytes.back().size();
        // Equal bytes show that both sides write and read the same content. Without this check a
        // field lost on one side would pass for speed.
        if (ourBytes.back().toStdString() != googleBytes.back()) {
            std::fprintf(stderr, "the two encodings of a record differ\n");
            return 1;
        }
    }
    std::printf("%d records, %d distinct, %zu bytes each on average\n", count, PoolSize,
                totalBytes / PoolSize);

    size_t checksum = 0;
    // Both writers return a new buffer per record, so its allocation is part of the time on either
    // side.
    const double ourWrite = recordsPerSecond(
        count, [&](int i) { return size_t(ours[i].serialize().size()); }, &checksum);
    const double googleWrite = recordsPerSecond(
        count, [&](int i) { return google[size_t(i)].SerializeAsString().size(); }, &checksum);
    const double ourRead = recordsPerSecond(
        count,
        [&](int i) {
            // A new message per record means that construction, string allocation and destruction
            // are timed too, here and in the Google run below. Adding the success flag and a
            // parsed field ties the checksum to the result.
            Proto::Message message;
            return size_t(message.deserialize(ourBytes[size_t(i)])) + size_t(message.time());
        },
        &checksum);
    const double googleRead = recordsPerSecond(
        count,
        [&](int i) {
            VorlaneBenchRef::Message message;
            return size_t(message.ParseFromString(googleBytes[size_t(i)])) + size_t(message.time());
        },
        &checksum);

    report("serialize", ourWrite, googleWrite);
    report("deserialize", ourRead, googleRead);
    // Printing the checksum is what makes the sums above count as used.
    std::printf("(checksum %zu)\n", checksum);
    return 0;
}
