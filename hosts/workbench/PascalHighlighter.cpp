#include "PascalHighlighter.h"

namespace workbench {

namespace {
// Block states: inside a { } comment, inside a (* *) comment.
constexpr int InBrace = 1;
constexpr int InParen = 2;
} // namespace

PascalHighlighter::PascalHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    m_keywords = QRegularExpression(
        QStringLiteral("\\b(and|array|as|begin|case|class|const|constructor|destructor|div|do|downto|else|end|"
                       "except|exports|file|finalization|finally|for|function|goto|if|implementation|in|"
                       "inherited|initialization|inline|interface|is|label|library|mod|nil|not|object|of|or|"
                       "out|packed|procedure|program|property|raise|record|repeat|resourcestring|set|shl|shr|"
                       "string|then|threadvar|to|try|type|unit|until|uses|var|while|with|xor|private|protected|"
                       "public|published|override|virtual|overload|reintroduce|abstract|inherited)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    m_keyword.setForeground(QColor(0x00, 0x00, 0x80));
    m_keyword.setFontWeight(QFont::Bold);
    m_string.setForeground(QColor(0x00, 0x80, 0x80));
    m_number.setForeground(QColor(0x00, 0x00, 0xC0));
    m_comment.setForeground(QColor(0x00, 0x80, 0x00));
    m_comment.setFontItalic(true);
    m_directive.setForeground(QColor(0x80, 0x80, 0x00));
}

void PascalHighlighter::highlightBlock(const QString& text)
{
    for (auto it = m_keywords.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()), m_keyword);
    }
    static const QRegularExpression number(QStringLiteral("\\b(\\d+(\\.\\d+)?|\\$[0-9A-Fa-f]+)\\b"));
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        setFormat(static_cast<int>(match.capturedStart()), static_cast<int>(match.capturedLength()), m_number);
    }
    // Strings and comments, scanned once from the left, so that each hides what is inside it.
    int state = previousBlockState() > 0 ? previousBlockState() : 0;
    int i = 0;
    const int length = static_cast<int>(text.size());
    while (i < length) {
        if (state == InBrace || state == InParen) {
            const int end = state == InBrace ? static_cast<int>(text.indexOf(QLatin1Char('}'), i))
                                             : static_cast<int>(text.indexOf(QStringLiteral("*)"), i));
            const int stop = end < 0 ? length : end + (state == InBrace ? 1 : 2);
            setFormat(i, stop - i, m_comment);
            i = stop;
            if (end >= 0)
                state = 0;
            continue;
        }
        const QChar c = text[i];
        if (c == QLatin1Char('\'')) {
            int end = static_cast<int>(text.indexOf(QLatin1Char('\''), i + 1));
            end = end < 0 ? length : end + 1;
            setFormat(i, end - i, m_string);
            i = end;
        } else if (c == QLatin1Char('/') && i + 1 < length && text[i + 1] == QLatin1Char('/')) {
            setFormat(i, length - i, m_comment);
            i = length;
        } else if (c == QLatin1Char('{')) {
            const bool directive = i + 1 < length && text[i + 1] == QLatin1Char('$');
            const int end = static_cast<int>(text.indexOf(QLatin1Char('}'), i));
            const int stop = end < 0 ? length : end + 1;
            setFormat(i, stop - i, directive ? m_directive : m_comment);
            if (end < 0)
                state = InBrace;
            i = stop;
        } else if (c == QLatin1Char('(') && i + 1 < length && text[i + 1] == QLatin1Char('*')) {
            const int end = static_cast<int>(text.indexOf(QStringLiteral("*)"), i + 2));
            const int stop = end < 0 ? length : end + 2;
            setFormat(i, stop - i, m_comment);
            if (end < 0)
                state = InParen;
            i = stop;
        } else {
            ++i;
        }
    }
    setCurrentBlockState(state);
}

} // namespace workbench
