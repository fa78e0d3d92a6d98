#pragma once
// Colours Object Pascal source (and form descriptions) in the editor: keywords, strings,
// numbers, comments of the three kinds and compiler directives.
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace workbench {

class PascalHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit PascalHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    QRegularExpression m_keywords;
    QTextCharFormat m_keyword;
    QTextCharFormat m_string;
    QTextCharFormat m_number;
    QTextCharFormat m_comment;
    QTextCharFormat m_directive;
};

} // namespace workbench
