/*
 * Applies a voice record to the model, common fields first; without a voice part the duration
 * keeps its earlier value.
 */
#include "models/VoiceAttachmentInfo.h"

#include "proto/attachment.qpb.h"

void VoiceAttachmentInfo::updateWithAttachmentPtr(
    const QSharedPointer<Proto::Attachment> &attachment)
{
    if (!attachment)
        return;
    applyCommon(*attachment);
    if (attachment->hasVoice())
        setDuration(attachment->voice().duration());
}

void VoiceAttachmentInfo::setDuration(int duration)
{
    if (assign(m_duration, duration))
        emit durationChanged(duration);
}
