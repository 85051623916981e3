// A status bar of keyed panels: each panel has a key, a text, a tooltip and a description, and a
// click on a panel reports its key.
#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <vector>

class QLabel;

namespace orv {

class StatusPanels : public QFrame {
    Q_OBJECT
public:
    struct PanelSpec {
        QString key;
        QString text;
        QString toolTip;
        QString description;
    };
    StatusPanels(const QString& objectName, const std::vector<PanelSpec>& panels, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(panels_.size()); }
    // The panel with that key, or nullptr.
    QLabel* panel(const QString& key) const;
    QString key(int index) const;
    QString description(const QString& key) const;
    void setText(const QString& key, const QString& text);
    QString text(const QString& key) const;
    void setToolTip(const QString& key, const QString& toolTip);

    // Called with the key of the clicked panel.
    std::function<void(const QString& key)> panelClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QString key;
        QString description;
        QLabel* label;
    };
    std::vector<Entry> panels_;
};

}  // namespace orv
