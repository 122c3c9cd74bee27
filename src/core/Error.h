#pragma once
// The base of the project's exceptions: the message is text, what() its UTF-8 bytes.

#include <QByteArray>
#include <QString>
#include <exception>

namespace qv {

class Error : public std::exception {
  public:
    explicit Error(const QString& message);
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

  private:
    QString message_;
    QByteArray utf8_;
};

// The text a user sees for any exception: the message of an Error, otherwise what() read as
// UTF-8 (never as the local 8-bit code page).
QString userMessage(const std::exception& error);

}  // namespace qv
