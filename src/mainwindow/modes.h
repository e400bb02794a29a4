#pragma once
// The pages the main window switches between, named after what they show.

// The views, one page each of pnlMode and pnlContext.
enum class ViewMode { Editor = 0, Graph = 1, Preview = 2 };

// The pages of pnlSidebar beside the editor list: empty until a file is
// imported, then the Setup page or the Tools page.
enum class SidebarPage { Empty = 0, Setup = 1, Tools = 2 };

// The segments of segSideBar, each showing its sidebar page.
enum class SidebarSegment { Setup = 0, Tools = 1 };
