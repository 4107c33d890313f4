# The key that signs the update server's version list. A release passes its private key file with
# -DORE_UPDATE_SIGNING_KEY=<file>; without one, a development key is made once in the build folder
# (never in the source tree). Either way the public key is derived here and built into the game.
set(ORE_UPDATE_SIGNING_KEY "" CACHE FILEPATH "Private key file that signs the update version list (empty: a development key in the build folder)")
if(ORE_UPDATE_SIGNING_KEY)
  set(ORE_UPDATE_SIGNING_KEY_FILE "${ORE_UPDATE_SIGNING_KEY}")
  set(signing_key_mode "")
else()
  set(ORE_UPDATE_SIGNING_KEY_FILE "${CMAKE_BINARY_DIR}/update_signing_dev.key")
  set(signing_key_mode "--make")
endif()

try_run(signing_key_run signing_key_compiled
  ${CMAKE_BINARY_DIR}/update_signing_key
  SOURCES ${PROJECT_SOURCE_DIR}/cmake/update_signing_key.cpp
          ${PROJECT_SOURCE_DIR}/src/framework/resource/update_signature.cpp
  CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}/src;${SODIUM_INCLUDE_DIRS}"
  LINK_LIBRARIES ${SODIUM_LINK_LIBRARIES}
  CXX_STANDARD 20
  COMPILE_OUTPUT_VARIABLE signing_key_compile_output
  RUN_OUTPUT_VARIABLE ORE_UPDATE_PUBLIC_KEY
  ARGS "${ORE_UPDATE_SIGNING_KEY_FILE}" ${signing_key_mode})
if(NOT signing_key_compiled)
  message(FATAL_ERROR "The update signing key tool does not compile:\n${signing_key_compile_output}")
endif()
if(NOT signing_key_run EQUAL 0)
  message(FATAL_ERROR "The update signing key '${ORE_UPDATE_SIGNING_KEY_FILE}' can not be used: ${ORE_UPDATE_PUBLIC_KEY}")
endif()
unset(signing_key_run CACHE)
unset(signing_key_compiled CACHE)
configure_file(${PROJECT_SOURCE_DIR}/cmake/update_public_key.h.in ${CMAKE_BINARY_DIR}/generated/update_public_key.h @ONLY)
