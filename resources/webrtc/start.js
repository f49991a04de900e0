"use strict";

initializeGrid();
window.addEventListener("load", () => {
    if (typeof QWebChannel !== "undefined")
        initializeLocalChannel();
});
