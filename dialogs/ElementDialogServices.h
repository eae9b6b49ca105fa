// The editor's dialog entries that the element dialogs answer: the matrix
// dialog of the palette's matrix items and the fence height dialog of the
// fence dialogs.
#pragma once

// Installs them into the editor's services.
void eq_use_element_dialogs();
