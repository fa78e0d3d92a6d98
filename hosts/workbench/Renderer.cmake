# The workbench's renderer of the component model and what goes with it in any host that shows the
# package with Qt (the views, menus, dialogs, clipboard, drag and drop, the idle step, the
# application host, the package loader, the native services and modules), as a library for one
# Qt major version: the workbench links the Qt 6 one, the Lazarus host the Qt 5 one, both built
# from these same sources.
#   kavrin_renderer_library(<target> <5|6>)
set(KAVRIN_RENDERER_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KAVRIN_RENDERER_UNITS
  AlignLayout Appearance BranchStyle ButtonView ComponentView ContainerView DropSourceQuery EditView
  FormView GridView IdleScheduler Images KeyCodes LabelView MenuBuilder NativeServices PackageLoader
  QtApplicationHost QtClipboard QtDialogService QtDragDrop Renderer ShellTreeModel ShellTreeWidget
  ToolBarView ToolButtonView ToolButtonWidget TreeView WorkbenchEditor WorkbenchModule WorkbenchShell)

function(kavrin_renderer_library target qt)
  set(sources)
  foreach(unit IN LISTS KAVRIN_RENDERER_UNITS)
    list(APPEND sources ${KAVRIN_RENDERER_DIR}/${unit}.cpp ${KAVRIN_RENDERER_DIR}/${unit}.h)
  endforeach()
  add_library(${target} STATIC ${sources} ${KAVRIN_RENDERER_DIR}/QtCompat.h ${KAVRIN_RENDERER_DIR}/FormDocks.h)
  # moc reads only these sources: it need not wait for the libraries to be built.
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
  target_include_directories(${target} PUBLIC ${KAVRIN_RENDERER_DIR})
  target_link_libraries(${target} PUBLIC kavrin_shellctrls kavrin_platform_posix kavrin_host kavrin_vcl kavrin_rtl
                        Qt${qt}::Widgets ${CMAKE_DL_LIBS})
  kavrin_warnings(${target})
endfunction()
