#pragma once

// The pictures of the contact tree, by their number in the view's image
// list. The model answers the kind; the view chooses how it looks.
enum class ContactImage { None = -1, Folder = 0, OpenFolder = 1, Recipient = 2, Contact = 3 };
