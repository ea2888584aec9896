# parvel_folder(<folder> [DEPENDS <libs>...] [WINDOWS <names>...])
# Builds parvel_<folder> from the plain sources of the calling folder. The
# window sources, named in WINDOWS by file name without extension (the .cpp
# and the .h of that name, whichever exist), join parvel_windows instead.
function(parvel_folder folder)
  cmake_parse_arguments(PF "" "" "DEPENDS;WINDOWS" ${ARGN})
  set(windows)
  foreach(n ${PF_WINDOWS})
    set(found FALSE)
    foreach(ext cpp h)
      if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${n}.${ext})
        list(APPEND windows ${CMAKE_CURRENT_SOURCE_DIR}/${n}.${ext})
        set(found TRUE)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "src/${folder}: window source '${n}' not found")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(plain ${sources})
  foreach(s ${sources})
    get_filename_component(n ${s} NAME)
    if(n MATCHES "^frm" AND NOT s IN_LIST windows)
      message(FATAL_ERROR "src/${folder}: ${n} is a window; name it in the WINDOWS list")
    endif()
  endforeach()
  if(windows)
    list(REMOVE_ITEM plain ${windows})
    target_sources(parvel_windows PRIVATE ${windows})
  endif()
  add_library(parvel_${folder} STATIC ${plain})
  target_include_directories(parvel_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(parvel_${folder} PUBLIC ${PF_DEPENDS})
endfunction()

# parvel_test(<folder> [VENTANAS | WIDGETS] [NAME <program>]
#             [SOURCES <files>...] [DEPENDS <libs>...])
# One test program from the given sources (every .cpp of the calling folder
# when none are given), named test_<folder> unless NAME says otherwise. A
# program of plain code links parvel_testmain (a QGuiApplication, no
# widgets); one that drives windows says VENTANAS and links
# parvel_testventanas (a QApplication) and the windows library. WIDGETS
# gives the QApplication without the windows library, for the platform's
# own dialog services.
function(parvel_test folder)
  cmake_parse_arguments(PT "VENTANAS;WIDGETS" "NAME" "SOURCES;DEPENDS" ${ARGN})
  if(PT_SOURCES)
    set(sources ${PT_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT PT_NAME)
    set(PT_NAME test_${folder})
  endif()
  add_executable(${PT_NAME} ${sources})
  if(PT_VENTANAS)
    target_link_libraries(${PT_NAME} PRIVATE parvel_testventanas parvel_windows ${PT_DEPENDS})
  elseif(PT_WIDGETS)
    target_link_libraries(${PT_NAME} PRIVATE parvel_testventanas ${PT_DEPENDS})
  else()
    target_link_libraries(${PT_NAME} PRIVATE parvel_testmain ${PT_DEPENDS})
  endif()
  gtest_discover_tests(${PT_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "PARVEL_SHARE_DIR=set:${PARVEL_SHARE_DIR}")
endfunction()

# parvel_tests(<folder> [DEPENDS <libs>...] [VENTANAS <files>...]
#              [DEPENDS_VENTANAS <libs>...])
# The test programs of a folder: test_<folder> of plain code from every .cpp
# not named in VENTANAS, and test_<folder>_ventanas from those named there,
# which drive windows and widgets (linking DEPENDS and DEPENDS_VENTANAS).
function(parvel_tests folder)
  cmake_parse_arguments(PTS "" "" "DEPENDS;VENTANAS;DEPENDS_VENTANAS" ${ARGN})
  file(GLOB todas CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(ventanas ${PTS_VENTANAS})
  list(TRANSFORM ventanas PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(planas ${todas})
  if(ventanas)
    list(REMOVE_ITEM planas ${ventanas})
  endif()
  parvel_test(${folder} SOURCES ${planas} DEPENDS ${PTS_DEPENDS})
  if(ventanas)
    parvel_test(${folder} VENTANAS NAME test_${folder}_ventanas SOURCES ${ventanas}
                DEPENDS ${PTS_DEPENDS} ${PTS_DEPENDS_VENTANAS})
  endif()
endfunction()

# parvel_comprueba_sin_widgets(<libs>...)
# The plain libraries hand no widget module to their users: configuring stops
# when the usage requirements of one of them (its public link closure) hold
# Qt Widgets, Print Support or Charts, or when a source that includes
# <QWidget> compiles against the Qt modules of those requirements. A source
# that includes <QImage> must compile against the same, so the check cannot
# pass because the compiler itself fails.
function(parvel_comprueba_sin_widgets)
  set(prohibidos Qt6::Widgets Qt6::PrintSupport Qt6::Charts)
  set(qt)
  foreach(lib ${ARGN})
    set(vistos)
    set(pendientes ${lib})
    while(pendientes)
      list(POP_FRONT pendientes t)
      if(t IN_LIST vistos OR NOT TARGET ${t})
        continue()
      endif()
      list(APPEND vistos ${t})
      if(t IN_LIST prohibidos)
        message(FATAL_ERROR "${lib} hands ${t} to its users: a plain library links widgets privately or not at all")
      endif()
      get_target_property(importado ${t} IMPORTED)
      if(importado)
        list(APPEND qt ${t})
      endif()
      get_target_property(uso ${t} INTERFACE_LINK_LIBRARIES)
      foreach(u ${uso})
        # A private dependency of a static library is handed on for linking
        # only; it gives no headers.
        if(u AND NOT u MATCHES "^\\$<LINK_ONLY:")
          list(APPEND pendientes ${u})
        endif()
      endforeach()
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES qt)
  set(dir ${CMAKE_BINARY_DIR}/comprueba_sin_widgets)
  file(WRITE ${dir}/con_widget.cpp "#include <QWidget>\nint main() { QWidget *w = nullptr; return w != nullptr; }\n")
  file(WRITE ${dir}/con_imagen.cpp "#include <QImage>\nint main() { QImage i(1, 1, QImage::Format_RGB32); return i.isNull(); }\n")
  foreach(caso imagen widget)
    try_compile(compila_${caso} ${dir}/${caso} SOURCES ${dir}/con_${caso}.cpp
      LINK_LIBRARIES ${qt}
      CMAKE_FLAGS -DCMAKE_POSITION_INDEPENDENT_CODE=ON
      CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON
      NO_CACHE
      OUTPUT_VARIABLE salida_${caso})
  endforeach()
  if(NOT compila_imagen)
    message(FATAL_ERROR "The widget check of the plain libraries cannot run: a Qt Gui source does not compile against ${qt}:\n${salida_imagen}")
  endif()
  if(compila_widget)
    message(FATAL_ERROR "A source that includes <QWidget> compiles against the plain libraries' Qt modules (${qt}): a plain library hands widgets to its users")
  endif()
  message(STATUS "Plain libraries without widgets: ${ARGN}")
endfunction()
