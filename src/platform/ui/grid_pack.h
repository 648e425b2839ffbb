#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace kardo::ui {

// Start-up and shutdown of the grid layer. A module must run the shutdown before it is
// unloaded; checkGridPackShutdown, run from the library's destructor, refuses otherwise.
void dxInitialize();
void dxFinalize();
bool gridPackActive();
void checkGridPackShutdown();  // writes the refusal to stderr and aborts

// The grid layer's own texts (captions of its menus, group box, filter bar) in several
// languages, loaded from an INI-style file:
//   [Language name]
//   key=text
// one section per language, in file order.
class GridLocalizer {
public:
    bool loadFromFile(const QString& path);  // false when the file cannot be read
    const QStringList& languages() const { return languages_; }
    void setLanguageIndex(int index);  // 0-based, clamped to the languages the file holds
    int languageIndex() const { return index_; }
    void setActive(bool on) { active_ = on; }
    bool active() const { return active_; }
    // The text of the active language, or the built-in one when inactive or missing.
    QString text(const QString& key, const QString& builtIn) const;

private:
    QStringList languages_;
    std::vector<QHash<QString, QString>> texts_;
    int index_ = 0;
    bool active_ = false;
};

GridLocalizer* activeGridLocalizer();
void setActiveGridLocalizer(GridLocalizer* localizer);

}  // namespace kardo::ui
