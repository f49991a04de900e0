#pragma once

#include "proto/message.qpb.h"

#include <QList>

// Realistic chat messages for benchmarks: a fixed-seed mix of one-to-one and group messages,
// short and long texts (some Cyrillic, some with emoji and links), statuses, replies, forwards,
// attachments and the -1 markers of never edited / never expiring.
QList<Proto::Message> sampleMessages(int count, quint32 seed);
