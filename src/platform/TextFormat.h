#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// A message with its values put in: "%1" to "%9" in `pattern` stand for the values in the
// order given, wherever the sentence needs them (a translation may put them elsewhere). A
// placeholder without a value stays as it is; "%%" is one "%".
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values);
