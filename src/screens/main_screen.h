#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace selvano {

class AppProvider;

// One entry of the main screen's item list. `page` builds a fresh page each time the item is
// chosen, so nothing of a page outlives a switch.
struct NavigationItem {
    QString label; // rail tooltip, and the key the search button looks for
    QString icon;  // Material icon name
    QColor color;  // selection tint
    std::function<QWidget*(AppProvider&, QWidget*)> page;
};

// The eleven items in rail order ("Arama" has no rail icon; it sits at the rail's foot).
QList<NavigationItem> navigationItems();

// A spinning arc, drawn only while shown.
class CircularProgressIndicator : public QWidget {
    Q_OBJECT

public:
    explicit CircularProgressIndicator(int strokeWidth = 4, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int m_strokeWidth;
    int m_angle = 0;
    int m_timerId = 0;
};

// One rail icon: a rounded box tinted with the item's colour when selected.
class RailButton : public QAbstractButton {
    Q_OBJECT

public:
    RailButton(const QString& iconName, const QColor& color, QWidget* parent = nullptr);
    QString iconName() const { return m_iconName; }
    QColor color() const { return m_color; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_iconName;
    QColor m_color;
    bool m_selected = false;
};

// The rail's header: the company logo in a circle, or the business icon when there is none
// or it cannot be read.
class CompanyBadge : public QWidget {
    Q_OBJECT

public:
    explicit CompanyBadge(QWidget* parent = nullptr);
    // The logo decoded at the badge's size, upright; again only when its file changed.
    void setCompany(const QString& tooltip, const QString& logoPath);
    bool showsLogo() const { return !m_logo.isNull(); }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_logo;
};

// The shell after start-up: a loading view while the state loads, then the icon rail and the
// page of the selected item.
class MainScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRailWidth = 70;

    explicit MainScreen(AppProvider& provider, QWidget* parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    void selectIndex(int index);
    // The page on show, or nullptr while the loading view is up.
    QWidget* currentPage() const { return m_page; }
    const QList<NavigationItem>& items() const { return m_items; }
    // In rail order; the search item has none.
    const QList<RailButton*>& railButtons() const { return m_railButtons; }

private:
    void rebuild();
    void markSelection();
    void showPage();
    void dropPage();
    QWidget* buildLoadingView();
    QWidget* buildLoadNotice(QWidget* parent);
    // Shows what the provider's last load could not read, once per load.
    void showLoadNotice();
    QWidget* buildNavigationRail();
    QWidget* buildCompanyHeader();
    RailButton* buildRailButton(int position);
    void openSearchPage();

    AppProvider& m_provider;
    QList<NavigationItem> m_items;
    int m_selectedIndex = 0;
    QList<RailButton*> m_railButtons;
    CompanyBadge* m_badge = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loadingView = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_pageArea = nullptr;
    QWidget* m_loadNotice = nullptr;
    QLabel* m_loadNoticeText = nullptr;
    int m_noticeShownForLoad = 0; // the provider's loadCount() when the notice was last set
    QPointer<QWidget> m_page;
};

} // namespace selvano
