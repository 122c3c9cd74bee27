#pragma once
// The scrambling of the database password in senhabd.dat.

#include <QString>
#include <stdexcept>

namespace qv {

// A password that the scrambled form cannot carry.
class ScrambleError : public std::invalid_argument {
  public:
    explicit ScrambleError(const QString& message) : std::invalid_argument(message.toStdString()) {}
};

// The password hidden in one line of senhabd.dat: at most 40 characters from 33 to 126.
// Positions past the end of a short line read as characters outside the symbol alphabet, so
// they give "@"; an empty line gives the empty password.
QString DecodificaSenha(const QString& scrambled);

// A line of senhabd.dat that DecodificaSenha turns back into `password`. The filler differs
// from call to call. Throws ScrambleError for more than 40 characters or any character
// outside 33 to 126.
QString CodificaSenha(const QString& password);

}  // namespace qv
