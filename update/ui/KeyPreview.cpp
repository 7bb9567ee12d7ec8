#include "update/ui/KeyPreview.h"

namespace {

constexpr char Enter = 13;
constexpr char Backspace = 8;

// The keys whose character does not depend on their text, alone and with Control.
struct FixedCharacter {
    KeyStroke::Kind kind;
    char alone;
    char withControl;
};

constexpr FixedCharacter FixedCharacters[] = {
    {KeyStroke::Kind::Enter, Enter, 10},
    {KeyStroke::Kind::Backspace, Backspace, 127},
    {KeyStroke::Kind::Escape, 27, 27},
};

// Control with "A" to "Z" or one of "[\]^_" types the control character 1 to 31.
bool HasControlCharacter(char key)
{
    return key >= 'A' && key <= '_';
}

} // namespace

std::string CharactersTyped(const KeyStroke& key)
{
    if (key.alt || key.meta || key.kind == KeyStroke::Kind::Tab || key.kind == KeyStroke::Kind::Arrow)
        return "";
    for (const FixedCharacter& fixed : FixedCharacters)
        if (fixed.kind == key.kind)
            return {key.control ? fixed.withControl : fixed.alone};
    if (!key.control)
        return key.text;
    if (HasControlCharacter(key.asciiKey))
        return {static_cast<char>(key.asciiKey & 0x1f)};
    if (key.asciiKey != 0)
        return {key.asciiKey};
    return "";
}

bool IsEnter(const KeyStroke& key)
{
    return key.kind == KeyStroke::Kind::Enter && CharactersTyped(key) == std::string {Enter};
}

KeyPreview::KeyPreview(std::string accessWord)
    : accessWord_(std::move(accessWord))
{
}

KeyPreview::Outcome KeyPreview::Pressed(const KeyStroke& key, bool command1Enabled)
{
    std::string typed = CharactersTyped(key);
    Outcome outcome;
    outcome.startRun = IsEnter(key) && typedBuffer_.empty() && !enterDisarmed_ && command1Enabled;
    if (typed.empty() && key.kind == KeyStroke::Kind::Other && !key.alt && !key.meta)
        enterDisarmed_ = true;
    for (char character : typed)
        outcome.openDebugView = Typed(character) || outcome.openDebugView;
    return outcome;
}

bool KeyPreview::Typed(char character)
{
    if (character == Backspace) {
        if (typedBuffer_.empty())
            return false;
        typedBuffer_.pop_back();
    } else {
        typedBuffer_.push_back(character);
    }
    return typedBuffer_ == accessWord_;
}
