# Copies the CKEditor package into the build folder, beside the program. Fails when the
# package is missing (scripts/setup-deps installs it). Run with -DSOURCE, -DDEST and -DSTAMP.
if(NOT EXISTS "${SOURCE}/ckeditor.js" OR NOT IS_DIRECTORY "${SOURCE}/skins")
  message(FATAL_ERROR "The rich-text editor is missing (${SOURCE}): run scripts/setup-deps first")
endif()
file(REMOVE_RECURSE "${DEST}")
file(COPY "${SOURCE}/" DESTINATION "${DEST}")
file(TOUCH "${STAMP}")
