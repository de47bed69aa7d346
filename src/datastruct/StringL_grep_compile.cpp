// TGrep: compiling an expression into tokens, errors, and the token listing.
#include <algorithm>

#include "StringL_grep_program.h"
#include "kro/datastruct/StringLGrep.h"
#include "kro/runtime/CaseFold.h"
#include "kro/runtime/TextFile.h"

namespace kro::StringL {

// Maps a compile error code to its message by position in the table. 0 means success, and 1
// through 11 are the codes that Compiler::Fail sets; for example, 10 is a trailing backslash.
std::string GrepErrorText(std::int32_t Code) {
    static constexpr const char* kTexts[] = {
        "no errors",
        "reg.exp. must not start with $, *, ?, or +",
        "circumflex not allowed here",
        "no character allowed after end of line",
        "empty set",
        "circumflex has to be quoted in set",
        "mismatch of set brackets",
        "minus not allowed here",
        "mismatch of group brackets",
        "*, ?, + have to be applied to groups or sets only",
        "\\ at end of reg.exp.",
        "reg.exp. too long",
    };
    // Negative codes and codes past the table give an empty text rather than reading outside the
    // array.
    if (Code < 0 || Code >= static_cast<std::int32_t>(std::size(kTexts))) return "";
    return kTexts[Code];
}

// Starts with a program built from zero tokens, so program_ is not null before the first
// expression is set.
TGrep::TGrep() {
    program_ = std::make_shared<const detail::GrepProgram>(
        detail::BuildGrepProgram(tokens_.data(), 0, false));
}

void TGrep::SetRegExp(const std::string& Text) {
    // Compile stores the code in errorCode_ either way. The exception is raised only when
    // raiseErrors_ is on, so with it off the caller has to check the code.
    const std::int32_t code = CompileRegExp(Text);
    if (code >= 1 && raiseErrors_)
        throw EKROTGrepError("STRINGL: error in regular expression - " + GrepErrorText(code));
}

// The text is stored before compiling so that a later SetIgnoreCase recompiles the same
// expression.
std::int32_t TGrep::CompileRegExp(const std::string& Text) {
    regExp_ = Text;
    return Compile();
}

// Recompiles at once because case folding is applied to the expression text itself. The returned
// code is dropped, but it stays in errorCode_.
void TGrep::SetIgnoreCase(bool Value) {
    ignoreCase_ = Value;
    Compile();
}

namespace {

// Parser states, each telling what the last character read allows next. sEnd is entered after $
// and accepts nothing more.
enum State : std::uint8_t {
    sStart,
    sAfterAtom,
    sSetStart,
    sInSet,
    sAfterSet,
    sAfterGroup,
    sGroup,
    sEnd
};

// The compiler's working state over the token array.
class Compiler {
public:
    // Works directly on the caller's token array and count, so the tokens written here are the
    // TGrep's own.
    Compiler(std::array<TGrepToken, kGrepMaxTokens>& tokens, std::int32_t& count)
        : tok_(tokens), count_(count) {}

    std::int32_t Run(const std::string& text) {
        text_ = &text;
        // i_ is a member because Escaped and set ranges consume extra characters from inside Step.
        // The loop stops at the first nonzero code.
        for (i_ = 0; i_ < text.size() && code_ == 0;) Step(text[i_++]);
        // An expression that ends inside a set or a group never closed it.
        if (code_ == 0 && (state_ == sSetStart || state_ == sInSet)) code_ = 6;
        // For example, "(ab" ends in sGroup and gets code 8.
        if (code_ == 0 && state_ == sGroup) code_ = 8;
        return code_;
    }

private:
    // The token being built. It is only valid once a token exists, which holds whenever Step runs
    // past the first character without an error.
    TGrepToken& Cur() { return tok_[static_cast<std::size_t>(count_ - 1)]; }

    // Appends a fresh token, or fails with code 11 when all kGrepMaxTokens are used. A set starts
    // with every flag a space and Length -1; any other token starts zeroed with Length 0.
    bool New(TGrepTokenAct act) {
        if (count_ >= kGrepMaxTokens) return Fail(11);
        TGrepToken& t = tok_[static_cast<std::size_t>(count_++)];
        t.Action = act;
        t.Length = act == taSet ? -1 : 0;
        t.Data.fill(act == taSet ? ' ' : '\0');
        t.MatchPos = 0;
        return true;
    }

    bool Fail(std::int32_t code) {
        code_ = code;
        return false;
    }

    // The character after a backslash; a backslash at the end is an error.
    bool Escaped(char& c) {
        if (i_ >= text_->size()) return Fail(10);
        c = (*text_)[i_++];
        return true;
    }

    // String bytes live at Data[1..Length] because Length is incremented before the write, so "ab"
    // gives Data[1]='a', Data[2]='b' and Length 2. Going past kGrepMaxString fails with 11.
    bool Append(char c) {
        TGrepToken& t = Cur();
        if (t.Length >= kGrepMaxString) return Fail(11);
        t.Data[static_cast<std::size_t>(++t.Length)] = c;
        return true;
    }

    // A literal character after an atom joins the current literal string,
    // or starts one when the current token is of another kind.
    void Literal(char c) {
        // For example, "abc" gives one taNormal token holding "abc".
        if (Cur().Action != taNormal && !New(taNormal)) return;
        Append(c);
    }

    // Always starts a new literal token. It is used at the start and after a set or group, so the
    // literal is not merged into that token.
    void NewLiteral(char c) {
        if (New(taNormal)) Append(c);
    }

    void NewSet() {
        if (!New(taSet)) return;
        complement_ = false;
        haveLast_ = false;
        state_ = sSetStart;
    }

    // A group is a plain literal token whose characters up to ')' are appended as they are, so
    // '.', '*' or '[' inside a group are ordinary bytes.
    void NewGroup() {
        if (New(taNormal)) state_ = sGroup;
    }

    // A member byte is flagged with '*' at its own index. last_ remembers the byte so that a
    // following '-' can form a range.
    void AddToSet(unsigned char c) {
        Cur().Data[c] = '*';
        last_ = c;
        haveLast_ = true;
    }

    // A complemented set flips every flag, so "[^a]" ends with every byte except 'a' marked.
    void EndSet() {
        if (complement_)
            for (char& f : Cur().Data) f = f == '*' ? ' ' : '*';
        state_ = sAfterSet;
    }

    // "*", "+" or "?" after the last element.
    void Repeat(char c) {
        // The repetition replaces the current token's action. Afterwards the token's Length tells
        // the element kind: -1 is a set, 0 is any byte, and above 0 is a string.
        const TGrepTokenAct act = c == '*' ? taMult0 : c == '+' ? taMult1 : taOpti;
        TGrepToken& t = Cur();
        if (state_ == sAfterSet) {
            if (t.Action != taSet) return void(Fail(9));
            t.Action = act;  // the set's flags stay; length -1 marks a set
        } else if (state_ == sAfterGroup) {
            if (t.Action != taNormal) return void(Fail(9));
            // An empty group would repeat nothing at all.
            if (t.Length == 0) return void(Fail(8));
            t.Action = act;
        } else if (t.Action == taAnyByte) {
            t.Action = act;
            t.Length = 0;
        } else if (t.Action == taNormal && t.Length == 1) {
            t.Action = act;
        } else if (t.Action == taNormal && t.Length > 1) {
            // Only the last character repeats: ab* is a, then b*.
            const char last = t.Data[static_cast<std::size_t>(t.Length)];
            // The moved byte is cleared, so Data beyond Length stays zero in the shortened token.
            t.Data[static_cast<std::size_t>(t.Length)] = '\0';
            --t.Length;
            if (New(act)) Append(last);
        } else {
            // Anything else is code 9, such as a repetition right after another repetition ("a**")
            // or right after ^.
            Fail(9);
        }
    }

    // Reads one character of the expression in the current state. Each case adds to the token
    // array, changes state, or records an error code.
    void Step(char c) {
        switch (state_) {
            case sStart:
                switch (c) {
                    case '.':
                        New(taAnyByte);
                        break;
                    case '^':
                        New(taBol);
                        break;
                    case '[':
                        return NewSet();
                    case '(':
                        return NewGroup();
                    case '\\':
                        if (Escaped(c)) NewLiteral(c);
                        break;
                    case '$':
                    case '*':
                    case '+':
                    case '?':
                        // A repetition or $ with nothing before it is code 1.
                        return void(Fail(1));
                    case ']':
                        return void(Fail(6));
                    case ')':
                        return void(Fail(8));
                    default:
                        NewLiteral(c);
                }
                // This is reached after a failed New or Escaped too, but the nonzero code then
                // stops Run before another character is read.
                state_ = sAfterAtom;
                return;
            case sAfterAtom:
                switch (c) {
                    case '.':
                        New(taAnyByte);
                        return;
                    case '[':
                        return NewSet();
                    case '(':
                        return NewGroup();
                    case '$':
                        // $ is only accepted after an element. It moves to sEnd, where any further
                        // character is code 3.
                        if (New(taEol)) state_ = sEnd;
                        return;
                    case '^':
                        return void(Fail(2));
                    case ']':
                        return void(Fail(6));
                    case ')':
                        return void(Fail(8));
                    case '\\':
                        if (Escaped(c)) Literal(c);
                        return;
                    case '*':
                    case '+':
                    case '?':
                        return Repeat(c);
                    default:
                        return Literal(c);
                }
            case sSetStart:
                state_ = sInSet;
                switch (c) {
                    case '^':
                        // Only a leading ^ complements the set; a later ^ inside the set is code
                        // 5.
                        complement_ = true;
                        return;
                    case ']':
                        // "[]" is code 4 and "[-a]" is code 7.
                        return void(Fail(4));
                    case '-':
                        return void(Fail(7));
                    case '\\':
                        if (Escaped(c)) AddToSet(static_cast<unsigned char>(c));
                        return;
                    default:
                        return AddToSet(static_cast<unsigned char>(c));
                }
            case sInSet:
                switch (c) {
                    case ']':
                        return EndSet();
                    case '^':
                        return void(Fail(5));
                    case '-': {
                        // A range needs a character before and after it.
                        if (!haveLast_ || i_ >= text_->size()) return void(Fail(7));
                        // The range end is read straight from the text, not through Escaped. The
                        // bounds are ordered, so "[e-a]" marks a through e.
                        const auto to = static_cast<unsigned char>((*text_)[i_++]);
                        const unsigned char lo = std::min(last_, to), hi = std::max(last_, to);
                        for (unsigned v = lo; v <= hi; ++v) Cur().Data[v] = '*';
                        // The range end becomes last_, so "[a-c-e]" marks a through e.
                        last_ = to;
                        return;
                    }
                    case '\\':
                        if (Escaped(c)) AddToSet(static_cast<unsigned char>(c));
                        return;
                    default:
                        return AddToSet(static_cast<unsigned char>(c));
                }
            case sAfterSet:
            case sAfterGroup:
                switch (c) {
                    case '.':
                        if (New(taAnyByte)) state_ = sAfterAtom;
                        return;
                    case '[':
                        return NewSet();
                    case '$':
                        if (New(taEol)) state_ = sEnd;
                        return;
                    case '\\':
                        if (Escaped(c)) NewLiteral(c);
                        state_ = sAfterAtom;
                        return;
                    case '*':
                    case '+':
                    case '?':
                        return Repeat(c);
                    case ']':
                        return void(Fail(6));
                    case '^':
                        return void(Fail(2));
                    case ')':
                        return void(Fail(8));
                    case '-':
                        // After a set, a minus is code 7. After a group it breaks out and becomes
                        // a literal.
                        if (state_ == sAfterSet) return void(Fail(7));
                        break;
                    case '(':
                        // A group right after a group continues its string,
                        // unless that string became a repetition.
                        if (state_ == sAfterGroup && Cur().Action == taNormal)
                            state_ = sGroup;
                        else
                            NewGroup();
                        return;
                    default:
                        break;
                }
                // Any other character after a set or group starts its own literal token rather
                // than extending the group's string.
                NewLiteral(c);
                state_ = sAfterAtom;
                return;
            case sGroup:
                switch (c) {
                    case ')':
                        state_ = sAfterGroup;
                        return;
                    case '\\':
                        // Escaping inside a group lets ')' or '^' become part of the string.
                        if (Escaped(c)) Append(c);
                        return;
                    case '^':
                        return void(Fail(2));
                    default:
                        Append(c);
                        return;
                }
            case sEnd:
                Fail(3);
                return;
        }
    }

    std::array<TGrepToken, kGrepMaxTokens>& tok_;
    std::int32_t& count_;
    const std::string* text_ = nullptr;
    // Index of the next unread character of text_.
    std::size_t i_ = 0;
    State state_ = sStart;
    std::int32_t code_ = 0;
    // State of the open set: whether it is complemented, and whether a last member exists for a
    // range.
    bool complement_ = false;
    bool haveLast_ = false;
    unsigned char last_ = 0;
};

}  // namespace

// With ignoreCase, the expression is lowercased with Win1252Lower before parsing, so literals and
// set members hold folded bytes. The program built with the same flag then folds the text it
// matches.
std::int32_t TGrep::Compile() {
    std::string text = regExp_;
    if (ignoreCase_) std::transform(text.begin(), text.end(), text.begin(), platform::Win1252Lower);
    // Clearing every slot and the match bounds keeps no token or match from a previous expression.
    for (TGrepToken& t : tokens_) t = TGrepToken{};
    count_ = 0;
    matchStart_ = matchEnd_ = 0;
    // Tokens are built up to the first error. The program is rebuilt from whatever count_ reached,
    // even when the code is nonzero.
    errorCode_ = Compiler(tokens_, count_).Run(text);
    program_ = std::make_shared<const detail::GrepProgram>(
        detail::BuildGrepProgram(tokens_.data(), count_, ignoreCase_));
    return errorCode_;
}

// The index is 1-based and clamped into 1..count_, so 0 gives the first token and 99 with three
// tokens gives the third.
TGrepToken TGrep::GetRegExpToken(std::int32_t I) const {
    I = std::max(std::min(I, count_), 1);
    return tokens_[static_cast<std::size_t>(I - 1)];
}

// Produces one line per token: its padded name, then its content, with the error text as the last
// line. For example, "a[bc]*" lists " taNormal: a" and "  taMult0: (set) bc".
std::string TGrep::RegExpListing() const {
    // Indexed by the Action value, so the order must follow the token action enumeration.
    static constexpr const char* kNames[] = {
        " taNormal: ", "taAnyByte: ", "    taEol: ", "    taBol: ",
        "    taSet: ", "  taMult0: ", "  taMult1: ", "   taOpti: "};
    // Lists the set's members in ascending byte order.
    auto members = [](const TGrepToken& t) {
        std::string s;
        for (int c = 0; c < 256; ++c)
            if (t.Data[static_cast<std::size_t>(c)] == '*') s.push_back(static_cast<char>(c));
        return s;
    };
    auto chars = [](const TGrepToken& t) {
        // Length is clamped at 0, so a set's -1 gives an empty string.
        return std::string(t.Data.data() + 1, static_cast<std::size_t>(std::max(t.Length, 0)));
    };
    std::string out;
    for (std::int32_t i = 0; i < count_; ++i) {
        const TGrepToken& t = tokens_[static_cast<std::size_t>(i)];
        out += kNames[t.Action];
        switch (t.Action) {
            case taNormal:
                out += chars(t);
                break;
            case taSet:
                out += members(t);
                break;
            case taMult0:
            case taMult1:
            case taOpti:
                // A repetition's Length tells its element: negative is a set, zero is any byte,
                // and positive is a string.
                if (t.Length < 0)
                    out += "(set) " + members(t);
                else if (t.Length == 0)
                    out += "(anychar) ";
                else
                    out += "(string) " + chars(t);
                break;
            default:
                break;
        }
        out += '\n';
    }
    // The listing therefore always ends with a newline.
    out += GrepErrorText(errorCode_) + '\n';
    return out;
}

// Splits the listing at each newline and writes one line per piece. Because the listing ends with
// a newline, no empty remainder is written.
void TGrep::PrintRegExp(const std::string& FileName) const {
    platform::TTextFile f(FileName);
    f.Rewrite();
    const std::string listing = RegExpListing();
    std::size_t from = 0;
    for (std::size_t lf; (lf = listing.find('\n', from)) != std::string::npos; from = lf + 1)
        f.WriteLn(listing.substr(from, lf - from));
    f.Close();
}

}  // namespace kro::StringL
