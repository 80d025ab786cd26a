# Printing: the printer device and the print command's byte stream.
list(APPEND EDITOR_PRINT_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/printer_device.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/printing.cpp
)
