/*
 * Keeps the grid layer's started flag and its current localizer as module-wide state, and reads
 * the localizer's texts. dxFinalize() has to come before checkGridPackShutdown(), which aborts the
 * process while the flag is set. The current localizer is a plain pointer that nothing here
 * deletes, so its owner must keep it alive while it is set.
 */
#include "platform/ui/grid_pack.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

namespace kardo::ui {

namespace {

bool initialized = false;
GridLocalizer* currentLocalizer = nullptr;

}  // namespace

void dxInitialize() { initialized = true; }

void dxFinalize() { initialized = false; }

bool gridPackActive() { return initialized; }

void checkGridPackShutdown()
{
    if (!initialized) return;
    std::fputs("Need call dxFinalize before free library!\n", stderr);
    std::fflush(stderr);
    std::abort();
}

bool GridLocalizer::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    // Cleared only once the file is open, so a failed load keeps the earlier texts.
    languages_.clear();
    texts_.clear();
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            languages_ << line.mid(1, line.size() - 2).trimmed();
            texts_.emplace_back();
            continue;
        }
        const auto eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || texts_.empty()) continue;
        // Splits at the first '=', so "a=b=c" stores "b=c" under "a"; a repeated key keeps its
        // last text.
        texts_.back().insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    index_ = 0;
    return true;
}

void GridLocalizer::setLanguageIndex(int index)
{
    index_ = std::clamp(index, 0, std::max(0, int(languages_.size()) - 1));
}

QString GridLocalizer::text(const QString& key, const QString& builtIn) const
{
    if (!active_ || texts_.empty()) return builtIn;
    return texts_[std::size_t(index_)].value(key, builtIn);
}

GridLocalizer* activeGridLocalizer() { return currentLocalizer; }

void setActiveGridLocalizer(GridLocalizer* localizer) { currentLocalizer = localizer; }

}  // namespace kardo::ui
