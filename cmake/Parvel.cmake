# parvel_folder(<folder> [DEPENDS <libs>...])
# Builds parvel_<folder> from the plain sources of the calling folder; the
# window sources (frm*.cpp) join parvel_windows.
function(parvel_folder folder)
  cmake_parse_arguments(PF "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(plain)
  set(windows)
  foreach(s ${sources} ${headers})
    get_filename_component(n ${s} NAME)
    if(n MATCHES "^frm")
      list(APPEND windows ${s})
    else()
      list(APPEND plain ${s})
    endif()
  endforeach()
  add_library(parvel_${folder} STATIC ${plain})
  target_include_directories(parvel_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(parvel_${folder} PUBLIC ${PF_DEPENDS})
  if(windows)
    target_sources(parvel_windows PRIVATE ${windows})
  endif()
endfunction()

# parvel_test(<folder> [DEPENDS <libs>...])
# One test program per folder from every .cpp of the calling folder.
function(parvel_test folder)
  cmake_parse_arguments(PT "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE parvel_testmain ${PT_DEPENDS})
  gtest_discover_tests(test_${folder}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "PARVEL_SHARE_DIR=set:${PARVEL_SHARE_DIR}")
endfunction()
