// The tool windows act on the front document: the equation view of the
// front window that does not float, and the keys handed back to it once a
// tool window has taken them for a moment.
#pragma once

class CEqView;

// The view 'EQVW' of the front document window, when it has an editor;
// null otherwise.
CEqView* FrontEquationView();
// The front document's caret taken away (a tool window's field takes the keys).
void HideFrontDocumentCaret();
// The front document's view takes the keys again and shows its caret.
void GiveKeysToFrontDocument();
