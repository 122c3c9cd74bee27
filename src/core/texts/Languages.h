#pragma once
// The text sets of the catalogue, one a language; userTexts picks among them.

#include "core/texts/UserTexts.h"

namespace qv::texts {

const UserTexts& portugueseTexts();
const UserTexts& spanishTexts();
// Every other language value.
const UserTexts& fallbackTexts();

}  // namespace qv::texts
