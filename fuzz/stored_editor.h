#pragma once
// The editor's stored classes and fields, wherever this tree keeps them: editor/ now, shell/
// before they moved there.

#if __has_include("editor/file_text_editor.h")
#include "editor/editor_streams.h"
#include "editor/file_text_editor.h"
namespace fuzz {
namespace stored = ::editor;
}
#else
#include "shell/editor_streams.h"
#include "shell/file_text_editor.h"
namespace fuzz {
namespace stored = ::shell;
}
#endif
