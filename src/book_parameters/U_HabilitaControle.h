#pragma once

class QWidget;

namespace kardo {

// Switches one data-entry control between editable (enabled, not read-only, a tab stop, white)
// and read-only (grey, out of the tab order but for memos; the enabled state stays as it was).
// Only the exact classes of plain and data-bound edits, memos, date edits and drop-downs are
// switched; any other control is left as it is.
void HabilitaControle(QWidget* controle, bool habilitar);

// A drop-down that HabilitaControle made read-only: it keeps showing its value and takes no
// choice.
bool SomenteLeitura(const QWidget* controle);

}  // namespace kardo
