#pragma once
// Outside text quoted in a message (a line of a file, a path, a reason),
// cut to what a person reads at a glance. A message box lays out all the
// text it gets: a path of megabytes would freeze the window for a minute.
#include <cstddef>
#include <string>
#include <string_view>

namespace framlet::text {

// How much of a line of a file a message quotes.
constexpr size_t kQuotedLineCharacters = 60;
// How much of a path: its start and its end, where the file's name is.
constexpr size_t kQuotedPathCharacters = 120;

// The first maxCharacters characters of utf8, followed by "…" when there
// was more. Never cuts a character in two; looks at no more of the text
// than it keeps.
std::string excerpt(std::string_view utf8, size_t maxCharacters = kQuotedLineCharacters);

// A path longer than maxCharacters as its start, "…" and its end.
std::string pathExcerpt(std::string_view path, size_t maxCharacters = kQuotedPathCharacters);

}  // namespace framlet::text
