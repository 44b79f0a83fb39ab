<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>设置…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>正式邮件</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>商务信件格式</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>随性聊天</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>口语化轻松语气</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>条列笔记</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>条列式重点整理</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>对 AI 编程助手下指令</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>翻译为英文</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>自然流畅英文翻译</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>人名</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>品牌 / 产品</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>客户 / 厂商</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>技术 / 专业</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>地点</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>录音中⋯</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>输入中⋯</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>处理中⋯</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>错误：</translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>静音输入</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>打开 </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>退出 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>检查更新…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ 快捷键暂时失效：</translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation>，前往处理</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「</source>
        <translation>⚠️ 快捷键暂时失效：“</translation>
    </message>
    <message>
        <source>」占用安全輸入，先 ⌘Q 結束它再試</source>
        <translation>”占用安全输入，先退出它再试</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先 ⌘Q 結束瀏覽器再試</source>
        <translation>⚠️ 快捷键暂时失效：后台 App 占用安全输入，先退出浏览器再试</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>麦克风</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>录音需要</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>辅助功能</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>快捷键与文字插入需要</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>屏幕录制</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>屏幕上下文需要</translation>
    </message>
    <message>
        <source>部分權限未授予</source>
        <translation>部分权限未授予</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>前往设置</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>过去一年共 %1 字</translation>
    </message>
    <message>
        <source>字</source>
        <translation>字</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>无使用</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>账户</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>账号</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>尚未登录</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>已登录</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>退出登录</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo 用户</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>管理你的登录状态</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>新版本 v%1 下载中…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>新版本下载中…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ 重新启动以更新到 v%1</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ 重新启动以完成更新</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>正在重新启动…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>正在检查更新…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>更新已就绪</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1 已准备好，重新启动即可完成更新。</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>安装没有完成，请再试一次。</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>正在下载更新</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>正在准备更新…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1 已准备好安装，重新启动即可完成。</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>已是最新版本</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2 是目前最新的版本。</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>无法检查更新</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>无法完成更新</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>重新启动</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>知道了</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>新版本 v%1 已就绪</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>新版本已就绪</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>下载完成后，会在你离开电脑时自动重新启动</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>重新启动即可完成更新，只需几秒钟</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>立即重新启动</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>有新版本可用</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>正在准备更新⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>新版本已准备好，重新启动即可完成更新</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>当前版本 %1 已不再支持，请更新至 %2 以继续使用 Murvo Voice。</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>登录 / 注册</translation>
    </message>
    <message>
        <source>快捷鍵防護</source>
        <translation>快捷键防护</translation>
    </message>
    <message>
        <source>安全輸入警示</source>
        <translation>安全输入警示</translation>
    </message>
    <message>
        <source>通知設定</source>
        <translation>通知设置</translation>
    </message>
    <message>
        <source>其他 App（如 1Password）佔用安全鍵盤輸入導致快捷鍵暫時失效時，Murvo Voice 會立即通知你，並在 menu bar 顯示紅點警示。</source>
        <translation>其他 App（如 1Password）占用安全键盘输入导致快捷键暂时失效时，Murvo Voice 会立即通知你，并在 menu bar 显示红点警示。</translation>
    </message>
    <message>
        <source>想讓警示停留到手動關閉：通知設定中將 Murvo Voice 的提示樣式改為「持續」</source>
        <translation>想让警示停留到手动关闭：在通知设置中将 Murvo Voice 的提示样式改为「持续」</translation>
    </message>
    <message>
        <source>錄製快捷鍵</source>
        <translation>录制快捷键</translation>
    </message>
    <message>
        <source>按一下開始、再按一下結束；按住說話，放開就出字</source>
        <translation>按一下开始、再按一下结束；按住说话，松开就出字</translation>
    </message>
    <message>
        <source>錄製中⋯</source>
        <translation>录制中⋯</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>自动检测</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>授予權限</source>
        <translation>授予权限</translation>
    </message>
    <message>
        <source>傳送匿名使用資料</source>
        <translation>发送匿名使用数据</translation>
    </message>
    <message>
        <source>預設開啟。啟動時與每天約一次，傳送隨機裝置碼與 App 版本給 </source>
        <translation>默认开启。启动时与每天约一次，发送随机设备码与 App 版本给 </translation>
    </message>
    <message>
        <source>，只用來計算安裝數；不含帳號、用量或口述內容。可隨時關閉。</source>
        <translation>，只用来计算安装数；不含账号、用量或口述内容。可随时关闭。</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>調整快捷鍵、麥克風與語音輸入的方式</source>
        <translation>调整快捷键、麦克风与语音输入的方式</translation>
    </message>
    <message>
        <source>按鍵</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>錄音中切換模式快捷鍵</source>
        <translation>录音中切换模式快捷键</translation>
    </message>
    <message>
        <source>搭配數字鍵 1–9 切到對應模式，搭配 A 鍵回到自動配對</source>
        <translation>搭配数字键 1–9 切到对应模式，搭配 A 键回到自动配对</translation>
    </message>
    <message>
        <source>語言與輸入</source>
        <translation>语言与输入</translation>
    </message>
    <message>
        <source>辨識語言</source>
        <translation>识别语言</translation>
    </message>
    <message>
        <source>影響語音辨識與文字潤飾</source>
        <translation>影响语音识别与文字润色</translation>
    </message>
    <message>
        <source>選擇語音輸入使用的麥克風</source>
        <translation>选择语音输入使用的麦克风</translation>
    </message>
    <message>
        <source>螢幕上下文</source>
        <translation>屏幕上下文</translation>
    </message>
    <message>
        <source>錄音時擷取螢幕文字，幫助 AI 理解你在討論什麼</source>
        <translation>录音时截取屏幕文字，帮助 AI 理解你在讨论什么</translation>
    </message>
    <message>
        <source>麥克風待命</source>
        <translation>麦克风待命</translation>
    </message>
    <message>
        <source>按快捷鍵前的聲音也收得到，第一個字不漏</source>
        <translation>按快捷键前的声音也收得到，第一个字不漏</translation>
    </message>
    <message>
        <source>按下快捷鍵前的聲音也能收進來，第一個字不會被吃掉。待命時 Menu Bar 會一直顯示橘色麥克風圖示；聲音只暫存在記憶體最近 1 秒，不存檔也不上傳。藍牙耳機不待命，避免音樂變成單聲道低音質。</source>
        <translation>按下快捷键前的声音也能收进来，第一个字不会被吃掉。待命时 Menu Bar 会一直显示橙色麦克风图标；声音只暂存在内存最近 1 秒，不存档也不上传。蓝牙耳机不待命，避免音乐变成单声道低音质。</translation>
    </message>
    <message>
        <source>提示音效</source>
        <translation>提示音效</translation>
    </message>
    <message>
        <source>語音輸入開始和結束時播放提示音</source>
        <translation>语音输入开始和结束时播放提示音</translation>
    </message>
    <message>
        <source>語音輸入時系統音量</source>
        <translation>语音输入时系统音量</translation>
    </message>
    <message>
        <source>主題</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>錄音膠囊</source>
        <translation>录音胶囊</translation>
    </message>
    <message>
        <source>常駐顯示麥克風名稱</source>
        <translation>常驻显示麦克风名称</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前麥克風</source>
        <translation>录音时在胶囊上方常驻显示当前麦克风</translation>
    </message>
    <message>
        <source>常駐顯示模式名稱</source>
        <translation>常驻显示模式名称</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前模式，可點擊切換</source>
        <translation>录音时在胶囊上方常驻显示当前模式，可点击切换</translation>
    </message>
    <message>
        <source>系統</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>登入時啟動</source>
        <translation>登录时启动</translation>
    </message>
    <message>
        <source>開機後自動在背景啟動 Murvo Voice</source>
        <translation>开机后自动在后台启动 Murvo Voice</translation>
    </message>
    <message>
        <source>在 Dock 顯示</source>
        <translation>在 Dock 显示</translation>
    </message>
    <message>
        <source>關閉時 Murvo Voice 僅顯示在選單列</source>
        <translation>关闭时 Murvo Voice 仅显示在菜单栏</translation>
    </message>
    <message>
        <source>歷史紀錄</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>保存錄音到歷史紀錄</source>
        <translation>保存录音到历史记录</translation>
    </message>
    <message>
        <source>可在歷史紀錄中播放錄音和重新辨識，每段約 2-3 MB</source>
        <translation>可在历史记录中播放录音和重新识别，每段约 2-3 MB</translation>
    </message>
    <message>
        <source>歷史紀錄保留</source>
        <translation>历史记录保留</translation>
    </message>
    <message>
        <source>超過期限的紀錄與錄音檔將在啟動時自動刪除</source>
        <translation>超过期限的记录与录音文件将在启动时自动删除</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1 天</translation>
    </message>
    <message>
        <source>權限</source>
        <translation>权限</translation>
    </message>
    <message>
        <source>輔助使用（文字插入）</source>
        <translation>辅助功能（文字插入）</translation>
    </message>
    <message>
        <source>螢幕錄製（螢幕上下文）</source>
        <translation>屏幕录制（屏幕上下文）</translation>
    </message>
    <message>
        <source>無修飾鍵</source>
        <translation>无修饰键</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>通知未開啟，收不到即刻警示</source>
        <translation>通知未开启，收不到即时警示</translation>
    </message>
    <message>
        <source>其他 App 佔用安全輸入、快捷鍵失效時立即通知你</source>
        <translation>其他 App 占用安全输入、快捷键失效时立即通知你</translation>
    </message>
    <message>
        <source>不調整</source>
        <translation>不调整</translation>
    </message>
    <message>
        <source>維持原本的音量</source>
        <translation>维持原本的音量</translation>
    </message>
    <message>
        <source>低音量</source>
        <translation>低音量</translation>
    </message>
    <message>
        <source>錄音時把音量調低，結束後還原</source>
        <translation>录音时把音量调低，结束后还原</translation>
    </message>
    <message>
        <source>靜音</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>錄音時靜音，結束後還原</source>
        <translation>录音时静音，结束后还原</translation>
    </message>
    <message>
        <source>淺色</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>深色</translation>
    </message>
</context>
</TS>
