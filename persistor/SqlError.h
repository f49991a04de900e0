#pragma once

#include <QString>

namespace dwel::persistor {

// An SQLite result code with its message. Code 0 means no error; -1 means there was no
// connection to ask.
class SqlError
{
public:
    SqlError() = default;
    SqlError(int code, const QString &message);

    int code() const { return m_code; }
    QString message() const { return m_message; }
    bool isError() const { return m_code != 0 || !m_message.isEmpty(); }
    // "(code) message", the form every log line of the library uses.
    QString toString() const;

private:
    int m_code = 0;
    QString m_message;
};

} // namespace dwel::persistor
