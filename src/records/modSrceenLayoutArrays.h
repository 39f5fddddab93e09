#pragma once

#include <QString>
#include <QStringList>
#include <span>

class ControlRegistry;

// The screen-size layouts of the two record windows. A layout is a table of text rows naming every control
// to show with its place, size, visibility, enabled state and container, in twips, plus the window's inner
// size; applying it hides every control first, so a layout shows exactly what its table lists.

// 0 Miniature, 1 Small, 2 Medium, 3 Large, 4 Maximum.
using ScreenLayoutId = qint32;

// The rows of the layout last defined; an empty slot is skipped.
extern QStringList FormLayoutArray;

// Replaces FormLayoutArray with rows, one slot each (null: an empty slot).
void SetLayoutRows(std::span<const char* const> rows);

// Defines the table of the window (its object name, "frmISPDetails" or "frmInsertISP", letter case ignored)
// and applies it to the window's controls. A row that names a control the window lacks, or holds a value
// that is not a number or truth value, raises the error to the caller.
void ApplyScreenLayout(ScreenLayoutId layoutId, ControlRegistry& frm, bool editMode);

// The password screen's table for the id, then its button pictures; another id: "Undefined Layout!" and
// the Small table without pictures.
void DefineISPDetailsLayout(ScreenLayoutId layoutId, ControlRegistry& frm);
// The editor's table for the id (0 and 4 share the full table), patched for editing when editMode is set;
// another id: "Undefined Layout!" and the full table without the patch.
void DefineInsertISPLayout(ScreenLayoutId layoutId, bool editMode);

// Applies the rows of FormLayoutArray to the window's controls, skipping empty slots, in pixels scaled to the
// window's font.
void ApplyLayoutRows(ControlRegistry& frm);

// Hides every control of the window.
void HideAllControlsExceptMainMenu(ControlRegistry& frm);

// The pictures of the password screen's buttons for the layout.
void SetISPDetailsButtonImages(ScreenLayoutId layoutId, ControlRegistry& frm);
