/*
 * Holds a text and raises Change when it becomes different, remembering whether typing or code
 * caused it. setText and typeText both end in changeText; only typeText cuts the text to the
 * maximum length first. Lengths count UTF-8 code points, so a cut does not split one.
 */
#include "platform/controls/TextBox.h"

namespace framlet {

namespace {
// UTF-8 continuation bytes have the bit pattern 10xxxxxx; other bytes start a code point.
bool continuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

int TextBox::characterCount(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if (!continuationByte(c)) ++n;
    return n;
}

std::string TextBox::leadingCharacters(const std::string& utf8, int count) {
    if (count <= 0) return {};
    int seen = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (continuationByte(static_cast<unsigned char>(utf8[i]))) continue;
        // Reached at the first byte after the wanted characters: for "aéb" and a count of 2 that
        // is byte 3, which keeps both bytes of the é.
        if (seen == count) return utf8.substr(0, i);
        ++seen;
    }
    return utf8;
}

void TextBox::setText(const std::string& t) { changeText(t, false); }

void TextBox::changeText(const std::string& t, bool typed) {
    if (!assign(s_.text, t, Property::Text)) return;
    // Restored on the way out, also when the handler throws, so the outer
    // Change sees its own origin again after a nested one.
    struct Origin {
        bool& flag;
        bool outer;
        ~Origin() { flag = outer; }
    } origin{changeTyped_, changeTyped_};
    changeTyped_ = typed;
    raise(Change);
}

void TextBox::setMaxLength(int n) {
    if (n < 0) n = 0;
    assign(s_.maxLength, n, Property::Range);
}

void TextBox::typeText(const std::string& t) {
    changeText(s_.maxLength > 0 ? leadingCharacters(t, s_.maxLength) : t, true);
}

void TextBox::setLocked(bool l) { assign(s_.locked, l, Property::Style); }

void TextBox::saveDesign() {
    Control::saveDesign();
    design_ = s_;
}

void TextBox::restoreDesign() {
    Control::restoreDesign();
    if (!design_) return;
    const State now = s_;
    s_ = *design_;
    // Restoring notifies about each differing property but does not raise Change, so the program's
    // handler does not run here.
    if (now.text != s_.text) notify(Property::Text);
    if (now.maxLength != s_.maxLength) notify(Property::Range);
    if (now.locked != s_.locked) notify(Property::Style);
}

}  // namespace framlet
