#pragma once
// Keeps single-quoted literals out of reach of the translation rules: each literal is swapped
// for a token before the rules run and put back afterwards. Reference data is full of words
// such as "data" or "MODIFY" that the keyword rules would otherwise rewrite.

#include <QHash>
#include <QString>
#include <QStringList>

namespace qv::dialect {

class LiteralShield {
  public:
    // The text with every terminated '...' literal (doubled quotes included) replaced by a
    // token. Tokens hold no blank, delimiter, letter or digit, so no rule matches them. The
    // private-use units that tokens are made of are shielded too when the input holds them.
    QString mask(const QString& text);

    // Puts every literal back; pieces of a token that a rule cut apart stand for nothing and
    // are dropped. Identity when nothing was masked.
    QString restore(const QString& text) const;

    // The token standing for `literal` (registered when new); identical literals share one.
    QString tokenFor(const QString& literal);

    bool empty() const { return literals_.isEmpty(); }

  private:
    QStringList literals_;
    QHash<QString, int> indexes_;
};

}  // namespace qv::dialect
