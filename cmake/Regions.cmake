# Copies the English country names of Debian's iso-codes (scripts/setup.sh installs it) into the
# data folder; error reports name the device's region with them.
set(QUILTRA_ISO_3166 /usr/share/iso-codes/json/iso_3166-1.json)
if(EXISTS ${QUILTRA_ISO_3166})
  add_custom_target(quiltra_regions ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QUILTRA_ISO_3166} ${QUILTRA_DATA_DIR}/regions/iso_3166-1.json
    COMMENT "Copying the country names into the data folder")
  add_dependencies(quiltra_data quiltra_regions)
else()
  message(WARNING "${QUILTRA_ISO_3166} not found: run scripts/setup.sh (regions are then named by their code)")
endif()
