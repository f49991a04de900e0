#include "attachments/LoadingTask.h"

#include "foundation/network/NetworkRequest.h"

namespace vorlane {

LoadingTask::~LoadingTask()
{
    // Nothing of a request that outlives the task may reach it.
    if (m_request)
        QObject::disconnect(m_request, nullptr, this, nullptr);
}

} // namespace vorlane
