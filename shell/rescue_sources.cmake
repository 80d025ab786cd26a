# The rescue of unsaved texts when the editor is ended from outside or dies.
set(SHELL_RESCUE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/emergency_save.cpp)
