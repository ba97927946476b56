#pragma once

#include "widgets/clickable_frame.h"

#include <QImage>
#include <QString>

class QLabel;

namespace selvano {

// The preview box of an expense's stored document: a picture fitted inside it ("Fotoğraf
// yüklenemedi" when it cannot be read), or an icon with "PDF Belgesi" or "Belge" and
// "Tıklayarak görüntüle". A click anywhere on it emits clicked().
class ExpenseDocumentPreview : public ClickableFrame {
    Q_OBJECT

public:
    enum class Kind { Image, Pdf, Other };
    // By the path's ending in any letter case: ".jpg", ".jpeg", ".png", ".gif", ".webp" are
    // pictures, ".pdf" a PDF, anything else another document.
    static Kind kindOf(const QString& path);

    explicit ExpenseDocumentPreview(const QString& path, int height = 300,
                                    QWidget* parent = nullptr);

    const QString& path() const { return m_path; }
    Kind kind() const { return m_kind; }
    // A picture that could not be read.
    bool isBroken() const { return m_kind == Kind::Image && m_image.isNull(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPicture();
    void buildCaption(const QString& iconName, const QColor& color, const QString& title,
                      const QString& hint);
    void fitPicture();

    QString m_path;
    Kind m_kind;
    QImage m_image;
    QLabel* m_picture = nullptr;
};

} // namespace selvano
