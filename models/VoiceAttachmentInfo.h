#pragma once

#include "models/AttachmentInfo.h"

// A voice attachment: the common fields and the duration; a record without its voice sub-record
// is applied without it.
class VoiceAttachmentInfo : public AttachmentInfo
{
    Q_OBJECT
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    using AttachmentInfo::AttachmentInfo;

    int duration() const { return m_duration; }
    void setDuration(int duration);

    void updateWithAttachmentPtr(const QSharedPointer<Proto::Attachment> &attachment) override;

signals:
    void durationChanged(int duration);

private:
    int m_duration = 0;
};
