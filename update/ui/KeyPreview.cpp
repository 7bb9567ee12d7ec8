#include "update/ui/KeyPreview.h"

namespace {

constexpr char Enter = 13;
constexpr char Backspace = 8;
constexpr char Delete = 127;

bool Printable(char character)
{
    return static_cast<unsigned char>(character) >= 32 && character != Delete;
}

} // namespace

KeyPreview::KeyPreview(std::string accessWord)
    : accessWord_(std::move(accessWord))
{
}

KeyPreview::Outcome KeyPreview::Typed(char character, bool command1Enabled)
{
    Outcome outcome;
    if (character == Backspace) {
        if (typedBuffer_.empty())
            return outcome;
        typedBuffer_.pop_back();
    } else if (character == Enter || Printable(character)) {
        outcome.startRun = character == Enter && typedBuffer_.empty() && command1Enabled;
        typedBuffer_.push_back(character);
    } else {
        return outcome;
    }
    outcome.openDebugView = typedBuffer_ == accessWord_;
    return outcome;
}
