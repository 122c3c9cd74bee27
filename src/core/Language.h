#pragma once
// The interface language, fixed when the program is built (core/BuildLanguage.h). Another value
// keeps the fall-backs of the text catalogue (core/texts/UserTexts.h).

namespace qv {

enum class Language : int { Portuguese = 1, Spanish = 2 };

}  // namespace qv
