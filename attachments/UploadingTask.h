#pragma once

#include "attachments/LoadingTask.h"

#include <QString>

namespace vorlane {

// Uploads one file as a multipart POST; finished carries the file uuid the server gave (empty
// when the answer held none).
class UploadingTask : public LoadingTask
{
    Q_OBJECT

public:
    UploadingTask(NetworkManager *network, const QString &path);

    void start() override;
    void cancel() override;

private:
    void onFinished();

    QString m_path;
};

} // namespace vorlane
