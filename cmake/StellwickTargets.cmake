# Common options every target of ours links.
add_library(stellwick_options INTERFACE)
target_compile_options(stellwick_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
target_compile_definitions(stellwick_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
  QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER QT_NO_KEYWORDS
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
target_compile_options(stellwick_options INTERFACE -fcoroutines)
if(STELLWICK_UNITY)
  # In a unity batch every source is an included file, so GCC takes a coroutine frame that holds
  # an anonymous-namespace type for a header's and warns.
  target_compile_options(stellwick_options INTERFACE -Wno-subobject-linkage)
endif()
if(STELLWICK_SANITIZE)
  target_compile_options(stellwick_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(stellwick_options INTERFACE -fsanitize=address,undefined)
endif()

# A few headers nearly every file of a target includes, precompiled once per target. Whole Qt
# modules (<QtCore/QtCore>) or nlohmann/json would make a header of hundreds of megabytes that
# every compiler process loads; unity batches already share the rest.
function(stellwick_pch target)
  target_precompile_headers(${target} PRIVATE
    <QString> <QStringList> <QList> <QObject> <QCoro/QCoroTask>
    <memory> <optional> <functional>)
endfunction()

function(stellwick_pch_widgets target)
  stellwick_pch(${target})
  target_precompile_headers(${target} PRIVATE <QWidget> <QPainter> <QPointer> <QLabel> <QBoxLayout>)
endfunction()

# Unity batches: a dozen sources compiled as one translation unit share their headers' parsing
# and template instances, which is most of a build's time here.
# Xlib's macros (None, Bool, Status) break whatever follows them in a batch, so sources that see
# Xlib compile alone.
function(stellwick_unity target)
  if(NOT STELLWICK_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${STELLWICK_UNITY_BATCH})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$" AND IS_ABSOLUTE ${source})
      file(STRINGS ${source} xlib REGEX "^#include [<\"](X11/|x11_display\\.h|x11_platform\\.h|journey_world\\.h)")
      if(xlib)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

# Sources of a folder list, picked up as files are added.
function(stellwick_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The shipped library exports its entry point alone. Every other symbol of it was looked up by name
# when the program started, in each library loaded, and its calls to its own functions went through
# the table of imports: a good part of the time to the first frame.
function(stellwick_private_symbols target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()
