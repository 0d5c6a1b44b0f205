#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Puts the values into a whole sentence at its numbered places: "%1" takes the first value,
// "%2" the second, up to "%9", each as often and in whatever order the sentence names them,
// so a translation may put them where its language wants. "%%" is a percent sign; a number
// with no value stays as it is.
std::string FormatText(std::string_view sentence, std::initializer_list<std::string_view> values);
