#pragma once

// The layout tables: each fills FormLayoutArray with its rows. The editor's tables are followed by their
// edit patch when editMode is set.

void DefineISPDetailsLayout0();
void DefineISPDetailsLayout1();
void DefineISPDetailsLayout2();
void DefineISPDetailsLayout3();
void DefineISPDetailsLayout4();

void DefineInsertISPLayoutSmall(bool editMode);
void DefineInsertISPLayoutMedium(bool editMode);
void DefineInsertISPLayoutWide(bool editMode);
void DefineInsertISPLayoutFull(bool editMode);

// Edit mode: the confirm-and-insert-next button hidden, the other buttons, the picture and the title moved.
void PatchInsertISPLayoutSmallEdit();
void PatchInsertISPLayoutMediumEdit();
void PatchInsertISPLayoutWideEdit();
void PatchInsertISPLayoutFullEdit();
