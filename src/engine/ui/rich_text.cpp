// Two passes. The first cuts the text into literal pieces and well-formed
// tags; the second pairs each closing tag with the latest unpaired opening tag
// of its kind (bold and colour pair independently, so a crossed
// "<b><color=#..></b></color>" still reads as the writer meant). Tags left
// without a partner turn back into literal text; then the runs are built with
// a bold depth and a colour stack.
#include "engine/ui/rich_text.h"

#include <cctype>

namespace engine {

namespace {

enum class TokenKind { Literal, BoldOpen, BoldClose, ColorOpen, ColorClose };

struct Token {
    TokenKind kind;
    std::string_view source;
    Color color{};
    bool paired = false;
};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// A well-formed tag at the start of `text` (which begins with '<'), or a
// Literal token of length 0 when there is none.
Token ReadTag(std::string_view text) {
    // The longest tag we know is "<color=#RRGGBBAA>"; looking further for a '>'
    // would only make a line full of '<' quadratic.
    constexpr size_t kLongestTag = 24;
    size_t close = text.substr(0, kLongestTag).find('>');
    if (close == std::string_view::npos) return {TokenKind::Literal, {}};
    std::string_view tag = text.substr(0, close + 1);
    std::string_view inner = tag.substr(1, tag.size() - 2);
    auto is = [&](std::string_view name) {
        return inner.size() == name.size() && StartsWithIgnoringCase(inner, name);
    };
    if (is("b")) return {TokenKind::BoldOpen, tag};
    if (is("/b")) return {TokenKind::BoldClose, tag};
    if (is("/color")) return {TokenKind::ColorClose, tag};
    if (StartsWithIgnoringCase(inner, "color=#")) {
        std::string_view hex = inner.substr(7);
        if (hex.size() == 6 || hex.size() == 8)
            if (auto c = FromHex(hex)) return {TokenKind::ColorOpen, tag, *c};
    }
    return {TokenKind::Literal, {}};
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t literalStart = 0;
    auto flush = [&](size_t end) {
        if (end > literalStart)
            tokens.push_back({TokenKind::Literal, text.substr(literalStart, end - literalStart)});
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            Token tag = ReadTag(text.substr(i));
            if (tag.kind != TokenKind::Literal) {
                flush(i);
                tokens.push_back(tag);
                i += tag.source.size();
                literalStart = i;
                continue;
            }
        }
        ++i;
    }
    flush(text.size());
    return tokens;
}

void Pair(std::vector<Token>& tokens, TokenKind open, TokenKind close) {
    std::vector<size_t> openings;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == open) {
            openings.push_back(i);
        } else if (tokens[i].kind == close && !openings.empty()) {
            tokens[openings.back()].paired = true;
            tokens[i].paired = true;
            openings.pop_back();
        }
    }
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    Pair(tokens, TokenKind::BoldOpen, TokenKind::BoldClose);
    Pair(tokens, TokenKind::ColorOpen, TokenKind::ColorClose);

    std::vector<TextRun> runs;
    int boldDepth = 0;
    std::vector<Color> colors;
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) return;
        bool bold = boldDepth > 0;
        std::optional<Color> color;
        if (!colors.empty()) color = colors.back();
        if (!runs.empty() && runs.back().bold == bold && runs.back().color == color)
            runs.back().text += piece;
        else
            runs.push_back({std::string(piece), bold, color});
    };
    for (const Token& t : tokens) {
        if (t.kind != TokenKind::Literal && !t.paired) {
            emit(t.source);
            continue;
        }
        switch (t.kind) {
            case TokenKind::Literal:
                emit(t.source);
                break;
            case TokenKind::BoldOpen:
                ++boldDepth;
                break;
            case TokenKind::BoldClose:
                --boldDepth;
                break;
            case TokenKind::ColorOpen:
                colors.push_back(t.color);
                break;
            case TokenKind::ColorClose:
                colors.pop_back();
                break;
        }
    }
    return runs;
}

}  // namespace engine
