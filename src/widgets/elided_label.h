#pragma once

#include <QLabel>
#include <QString>

namespace selvano {

// A one-line plain text cut with "…" to the width it gets, the whole text as its tooltip, so a
// long name never widens its row or the page. Its size hint is the whole text.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QString& text, const QString& objectName, QWidget* parent = nullptr);

    const QString& fullText() const { return m_full; }
    void setFullText(const QString& text);
    // True while the text shown is cut.
    bool isCut() const { return text() != m_full; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_full;
};

} // namespace selvano
