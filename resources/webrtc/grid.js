"use strict";

// The grid of participant tiles: a shape that follows the number of tiles and the size of the
// view, with pages and arrow buttons when not all tiles fit.
class VideosGridLayout {
    constructor(container, slotMinWidth, slotMinHeight, slotsGap, aspectX, aspectY, columnsMax,
                rowsMax) {
        this.container = container;
        this.slotMinWidth = slotMinWidth;
        this.slotMinHeight = slotMinHeight;
        this.gap = slotsGap;
        this.aspect = aspectX / aspectY;
        this.columnsMax = columnsMax;
        this.rowsMax = rowsMax;
        this.pageIndex = 0;
        this.layout = null;
        this.elementsLength = 0;

        this.wrapper = document.createElement("div");
        this.wrapper.className = "videos-grid-wrapper";
        this.grid = document.createElement("div");
        this.grid.className = "videos-grid";
        this.prevButton = this.makeArrow("arrow-prev", () => this.prevPage());
        this.nextButton = this.makeArrow("arrow-next", () => this.nextPage());
        this.wrapper.appendChild(this.grid);
        container.appendChild(this.prevButton);
        container.appendChild(this.wrapper);
        container.appendChild(this.nextButton);
        this.updateArrows();
        this.observeResize();
    }

    makeArrow(className, onClick) {
        const button = document.createElement("button");
        button.className = "arrow " + className;
        button.innerHTML = '<svg viewBox="0 0 24 24" width="24" height="24"><path d="M15 5l-7 7 7 7" ' +
            'fill="none" stroke="currentColor" stroke-width="2"/></svg>';
        button.addEventListener("click", onClick);
        return button;
    }

    observeResize() {
        let skipFirst = true;
        let pending = null;
        const observer = new ResizeObserver(() => {
            if (!pending) {
                pending = setTimeout(() => {
                    pending = null;
                    if (skipFirst) {
                        skipFirst = false;
                        return;
                    }
                    if (this.elementsLength < 2)
                        return;
                    if (this.calcLayout()) {
                        this.normalizePage();
                        this.updateGridStyles();
                        this.updateSlotsStyles();
                        this.updateArrows();
                    }
                }, 150);
            }
            requestAnimationFrame(() => {
                this.fitGrid();
                const first = Array.from(this.grid.children).find(c => c.style.display !== "none");
                if (!first)
                    return;
                const w = first.getBoundingClientRect().width;
                document.documentElement.style.setProperty("--slot-width", w + "px");
                document.documentElement.style.setProperty("--slot-height", (w / this.aspect) + "px");
            });
        });
        observer.observe(this.wrapper);
    }

    setElements(elements) {
        this.elementsLength = elements.length;
        while (this.grid.children.length > elements.length)
            this.grid.removeChild(this.grid.lastChild);
        while (this.grid.children.length < elements.length) {
            const cell = document.createElement("div");
            cell.className = "videos-grid-cell";
            cell.style.position = "relative";
            this.grid.appendChild(cell);
        }
        elements.forEach((element, i) => {
            const cell = this.grid.children[i];
            if (cell.firstChild !== element) {
                cell.textContent = "";
                cell.appendChild(element);
            }
        });
        const changed = this.calcLayout();
        this.normalizePage();
        if (changed)
            this.updateGridStyles();
        this.updateSlotsStyles();
        this.updateArrows();
    }

    candidate(columns, rows, tiles, width, height) {
        const gap = this.gap;
        let slotWidth = (width - gap * (columns - 1)) / columns;
        let slotHeight = slotWidth / this.aspect;
        if (rows * slotHeight + gap * (rows - 1) > height) {
            slotHeight = (height - gap * (rows - 1)) / rows;
            slotWidth = slotHeight * this.aspect;
        }
        const gridWidth = columns * slotWidth + gap * (columns - 1);
        const gridHeight = rows * slotHeight + gap * (rows - 1);
        const slotsArea = slotWidth * slotHeight * Math.min(columns * rows, tiles);
        const gridArea = gridWidth * gridHeight;
        return {
            columns, rows, length: columns * rows, slotWidth, slotHeight, slotsArea, gridWidth,
            gridHeight, gridArea, aspectRatio: (gridWidth / gridHeight).toFixed(2),
            fullness: slotsArea / gridArea,
        };
    }

    // Returns whether the layout changed.
    calcLayout() {
        const tiles = this.elementsLength;
        if (tiles === 0) {
            const had = this.layout !== null;
            this.layout = null;
            return had;
        }
        if (tiles === 1 && this.layout && this.layout.columns === 1 && this.layout.rows === 1)
            return false;
        const rect = this.wrapper.getBoundingClientRect();
        const width = rect.width;
        const height = rect.height;
        const gap = this.gap;
        const minPageSlots = Math.min(tiles, 4);
        const possibleColumns = Math.min(this.columnsMax, (width + gap) / (this.slotMinWidth + gap));
        const possibleRows = Math.min(this.rowsMax, (height + gap) / (this.slotMinHeight + gap));
        const maxColumns = Math.max(tiles > 1 ? 2 : 1,
                                    Math.min(this.columnsMax, Math.floor(possibleColumns), tiles));
        const maxRows = Math.max(tiles > 1 ? 2 : 1,
                                 Math.min(this.rowsMax, Math.floor(possibleRows), tiles));
        const candidates = [];
        for (let columns = 1; columns <= maxColumns; ++columns) {
            for (let rows = 1; rows <= Math.min(maxRows, Math.ceil(tiles / columns)); ++rows) {
                if (columns * rows < minPageSlots || rows > tiles || columns > tiles)
                    continue;
                candidates.push(this.candidate(columns, rows, tiles, width, height));
            }
        }
        if (candidates.length === 0)
            candidates.push(this.candidate(1, 1, tiles, width, height));
        let choice = candidates[0];
        for (const c of candidates.slice(1)) {
            if (c.slotsArea < choice.slotsArea && (c.rows > choice.rows || c.columns > choice.columns)) {
                const moreColumns = c.columns > choice.columns && c.columns === 2
                    && c.slotsArea > choice.slotsArea * 0.65;
                const fuller = c.length > choice.length && c.fullness > 0.65;
                if (moreColumns || fuller)
                    choice = c;
            } else if (c.slotsArea > choice.slotsArea) {
                choice = c;
            }
        }
        const old = this.layout;
        const changed = !old || old.columns !== choice.columns || old.rows !== choice.rows
            || old.aspectRatio !== choice.aspectRatio;
        if (changed) {
            this.layout = choice;
            const style = document.documentElement.style;
            style.setProperty("--slot-width", choice.slotWidth + "px");
            style.setProperty("--slot-height", choice.slotHeight + "px");
        }
        return changed;
    }

    updateGridStyles() {
        const style = this.grid.style;
        if (!this.layout) {
            ["gridTemplateColumns", "gridTemplateRows", "aspectRatio", "maxHeight"].forEach(
                key => style[key] = "");
            this.fitGrid();
            return;
        }
        style.gridTemplateColumns = `repeat(${this.layout.columns}, 1fr)`;
        style.gridTemplateRows = `repeat(${this.layout.rows}, 1fr)`;
        style.aspectRatio = `${this.layout.gridWidth} / ${this.layout.gridHeight}`;
        style.maxHeight = "100%";
        this.fitGrid();
    }

    // The widest grid of the layout's shape that fits the wrapper (the engine has no container
    // units, so the width follows the wrapper's size here).
    fitGrid() {
        if (!this.layout) {
            this.grid.style.width = "";
            return;
        }
        const rect = this.wrapper.getBoundingClientRect();
        const ratio = this.layout.gridWidth / this.layout.gridHeight;
        this.grid.style.width = Math.min(rect.width, rect.height * ratio) + "px";
    }

    updateSlotsStyles() {
        const cells = Array.from(this.grid.children);
        if (!this.layout) {
            cells.forEach(cell => cell.style.display = "none");
            return;
        }
        const columns = this.layout.columns;
        const first = this.layout.length * this.pageIndex;
        const last = Math.min(cells.length, first + this.layout.length) - 1;
        const onPage = last - first + 1;
        const itemsOnLastRow = onPage % columns;
        const shift = onPage > columns && itemsOnLastRow !== 0 ? (columns - itemsOnLastRow) / 2 : 0;
        const lastRowStart = first + onPage - itemsOnLastRow;
        cells.forEach((cell, i) => {
            const visible = i >= first && i <= last;
            cell.style.display = visible ? "" : "none";
            cell.style.insetInlineStart = visible && shift && i >= lastRowStart
                ? `calc((100% + ${this.gap}px) * ${shift})` : "";
        });
    }

    pageCount() {
        return this.layout ? Math.max(1, Math.ceil(this.elementsLength / this.layout.length)) : 1;
    }

    isLastPage() {
        if (!this.layout)
            return true;
        return (this.elementsLength <= this.layout.length && this.pageIndex === 0)
            || this.layout.length * (this.pageIndex + 1) >= this.elementsLength;
    }

    normalizePage() {
        if (!this.layout) {
            this.pageIndex = 0;
            return;
        }
        const full = this.layout.length * (this.pageIndex + 1) <= this.elementsLength;
        if (this.pageIndex !== 0 && !full)
            this.pageIndex = this.pageCount() - 1;
    }

    nextPage() {
        this.pageIndex = this.isLastPage() ? 0 : this.pageIndex + 1;
        this.updateSlotsStyles();
    }

    prevPage() {
        this.pageIndex = this.pageIndex === 0 ? this.pageCount() - 1 : this.pageIndex - 1;
        this.updateSlotsStyles();
    }

    updateArrows() {
        const show = this.layout !== null && this.layout.length < this.elementsLength;
        this.prevButton.style.visibility = show ? "visible" : "hidden";
        this.nextButton.style.visibility = show ? "visible" : "hidden";
    }
}
