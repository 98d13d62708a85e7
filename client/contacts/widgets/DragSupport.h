#pragma once

class QDropEvent;

// Answers a drag entering or moving over a contact view, or a drop on it:
// contacts are only ever copied between the views, so a taken event is
// accepted as a copy and any other is ignored.
void answerContactDrag(QDropEvent* event, bool taken);
